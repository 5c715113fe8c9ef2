// Opens every window of the program, one after the other, in each of its views, for checks that look at them all.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class DataModule;
class ScriptedServices;
class QWidget;

// One window as a user sees it: which page, entry type or panel shows, in which theme and on which screen.
struct WindowView {
    QWidget* window;
    QString view;
    int theme;
    // The screen the window was fitted to; empty for a box whose size does not follow the screen.
    QSize screen;
};

// The program's surroundings for the walk: a home folder of its own, scripted dialogs, and a database with one
// record of each entry type.
class EveryWindow {
public:
    EveryWindow();
    ~EveryWindow();

    // Shows each window in the current interface language, for each theme and, where its size follows the screen,
    // each screen: the main window's pages, the record editor's pages and entry types, the list window with and
    // without its keyword panel and filtered, the bibliography window for each target and with a refused text, the
    // citation mask, the abbreviations, the preamble, the special characters and the about box.
    void walk(const QList<QSize>& screens, const QList<int>& themes,
              const std::function<void(const WindowView&)>& visit);

private:
    using Visit = std::function<void(QWidget* window, const QString& view, const QSize& screen)>;
    void walkMainWindow(const QList<int>& themes, const std::function<void(const WindowView&)>& visit);
    void walkRecordEditor(const QList<QSize>& screens, const Visit& visit);
    void walkListWindow(const QList<QSize>& screens, const Visit& visit);
    void walkBoxes(const Visit& visit);

    QTemporaryDir home_;
    std::unique_ptr<ScriptedServices> scripted_;
    std::unique_ptr<DataModule> module_;
};

// Before the application is made, on the offscreen platform: one screen of each size, side by side, described in
// the given file, so that maximised windows and fitted editors take the size they take on such a screen.
void UseOffscreenScreens(const QList<QSize>& sizes, const QString& configFile);

// Every page of the window's tab widgets and tool boxes in turn, the first page of each last.
void ForEachPage(QWidget* window, const QString& view, const std::function<void(const QString& page)>& visit);
