#pragma once

// Folders of this clone and its build that tests read or write. They are defined in a file the
// build writes and compiles on its own, so no test source names a clone's folder and a fresh
// clone finds the tests in the compiler cache.
namespace rsq::test {

// The decimal-comma locale (de_DE.UTF-8) the build compiles, for LOCPATH.
const char* TestLocaleFolder();
// The program's icon files in the sources.
const char* IconFolder();
// Where the graph tests leave every picture they draw, to be looked at.
const char* GraphPictureFolder();

}  // namespace rsq::test
