// How the imports and the BibTeX export report their progress and status to whoever runs them, and learn of a cancel.
#pragma once

#include <QString>
#include <functional>

struct Progress {
    std::function<void(const QString& text)> status;         // the status line's text
    std::function<void(int position, int maximum)> progress; // called at most once per percent
    std::function<bool()> cancelled; // asked between entries or lines: true stops the import, and nothing is taken in
};
