#pragma once
#include <string>

class AcDbDatabase;

namespace host {

class BoxAnswerer;
class SaveDialogAnswerer;

// The host's state as JSON text: the command-line log, the view, the
// system variables, the transient graphics (mode, sub-mode, viewports,
// class), the boxes and file dialogs answered for the script, and the entities of model
// space (handle, class, layer, colour, extents) in drawing order.
std::string DumpState(const BoxAnswerer& boxes, const SaveDialogAnswerer& fileDialogs, AcDbDatabase* database);

}
