#pragma once
// The program's parts that bring large libraries of their own (ImageMagick's readers, the
// media players) are modules loaded on their first use: those libraries then cost the
// program's start nothing.
#include <QString>

namespace platform {

// What the entry function "slideshow_module_entry" of module `name` returns: the file
// libslideshow-<name>.so in the program's own folder, else in the folder it was built in.
// nullptr when it cannot be loaded, with the reason in *error (also when nullptr). Loaded
// once, on any thread.
const void* LoadModule(const char* name, QString* error = nullptr);

}  // namespace platform
