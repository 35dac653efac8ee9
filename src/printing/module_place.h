#pragma once

#include <string>

/// Where the program finds its printing module: the one place fixed when the program was built.
/// The program in the build tree loads the build tree's module; the installed program loads the
/// module installed with it, in the library folder beside its own. No other place is looked at,
/// so nothing in the environment, and no folder that others can write, decides what is loaded.
namespace purlin {

/// The file name of the printing module this program loads; empty for the installed program
/// when it cannot tell its own folder.
std::string printing_module_path();

}  // namespace purlin
