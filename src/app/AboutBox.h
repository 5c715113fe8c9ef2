// The about window: product name, version, and the e-mail and web address when the settings give them.
#pragma once

#include <QDialog>

class QLabel;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* owner);

    // Asks the user to read the manual first, then opens a new mail to the support address.
    void writeToSupport();
    void openWebsite();
    void closeBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openAndReport(const QString& target);

    QLabel* eMailLabel_ = nullptr;
    QLabel* webLabel_ = nullptr;
};
