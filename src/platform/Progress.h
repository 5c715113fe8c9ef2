// How the BibTeX import and export report their progress and status to whoever runs them.
#pragma once

#include <QString>
#include <functional>

struct Progress {
    std::function<void(const QString& text)> status;         // the status line's text
    std::function<void(int position, int maximum)> progress; // called at most once per percent
};
