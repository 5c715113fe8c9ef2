// Access keys (the "&" letters of captions) kept distinct among the commands that are reachable together.
#pragma once

#include <QChar>
#include <QSet>
#include <QStringList>

// The upper-case access key of a caption ("Data&base" gives 'B'); null when it has none ("&&" is a plain "&").
QChar AccessKeyOf(const QString& caption);

// The captions with their access keys made distinct from each other and from the keys already taken: a caption
// keeps its own key while it is free, otherwise (or when it has none) takes the first free letter that starts a
// word, then any free letter or digit, otherwise goes without. The keys given are added to taken.
QStringList WithDistinctAccessKeys(const QStringList& captions, QSet<QChar>& taken);
