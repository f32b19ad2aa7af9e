#pragma once
#include <QString>
#include <QStringList>

namespace pv {

// True when an argument is "nosplash" after "/" or "-", in any case.
bool wantsNoSplash(const QStringList& arguments);

// The text "--version" or "--help" asks for, printed before any window exists; empty for a
// normal start.
QString informationRequested(const QStringList& arguments);

// The first argument after the program that names an existing file: a statement opened with
// the program from a file manager. Empty when there is none.
QString importFileArgument(const QStringList& arguments);

}  // namespace pv
