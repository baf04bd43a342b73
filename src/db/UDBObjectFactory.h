// One database side and the creation of the classes that depend on a database kind.
#pragma once

#include <QString>
#include <QStringList>

// A new name for one that is taken, fitted into maxLength characters while keeping suffixRoom
// characters free for the suffix: a name longer than maxLength - suffixRoom is cut there, and a
// cut-off tail "_N" becomes "_N+1"; anything else gets "_1". Callers repeat the call until the
// result is free.
QString MakeUniqueName(const QString &name, int maxLength, int suffixRoom);

// Index of the last item equal to text (case-sensitive), or -1.
int LastIndexOf(const QString &text, const QStringList &list);

// Removes the enclosing quoteChar pair from every item that has one.
void UnquoteAll(QStringList &list, QChar quoteChar);
