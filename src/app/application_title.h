#pragma once

// The title of the program's message boxes and task-bar button, taken from the executable's file
// name: the directory dropped, cut before the first full stop, every character after the first
// in lower case.
//
//   "/opt/bin/R-square" -> "R-square"      "SAMPLE.EXE" -> "Sample"
//   "my.tool.bin"       -> "My"            ".hidden"    -> ""

#include <QString>

namespace rsq::app {

QString ApplicationTitleFromPath(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

}  // namespace rsq::app
