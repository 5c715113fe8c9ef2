// The about window: product name, version, and the e-mail and web address when the settings give them.
#pragma once

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);

    // Asks the user to read the manual first, then opens a new mail to the support address.
    void EMailLabelClick();
    void WebLabelClick();
    void OKButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenAndReport(const QString& target);

    QLabel* eMailLabel_ = nullptr;
    QLabel* webLabel_ = nullptr;
};
