#pragma once
// The program's parts that bring large libraries of their own (ImageMagick's readers, the
// media players, libtiff's reading, the CD drive's) are modules loaded on their first use:
// those libraries then cost the program's start nothing.
#include <QString>

namespace platform {

// What the entry function "slideshow_module_entry" of module `name` returns: the file
// libslideshow-<name>.so in the program's own folder, else in the folder it was built in.
// nullptr when it cannot be loaded, with the reason in *error (also when nullptr). Loaded
// once, on any thread.
const void* LoadModule(const char* name, QString* error = nullptr);

// A module of another build than the program: logged, with the reason in *error.
void NoteModuleOfAnotherBuild(const char* name, QString* error);

// Module `name`'s interface, a structure whose first member `abi` must equal `abi`;
// nullptr when it cannot be loaded or is of another build, with the reason in *error.
template <typename Interface>
const Interface* LoadModuleInterface(const char* name, int abi, QString* error = nullptr) {
  const auto* module = static_cast<const Interface*>(LoadModule(name, error));
  if (!module || module->abi == abi) return module;
  NoteModuleOfAnotherBuild(name, error);
  return nullptr;
}

}  // namespace platform
