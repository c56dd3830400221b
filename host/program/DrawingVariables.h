#pragma once

class AcDbDatabase;

namespace host {

// The system variables that are the current drawing's own settings:
// TEXTSIZE, FILLMODE, CLAYER, TEXTSTYLE and CECOLOR.  A command that reads
// TEXTSIZE must find the height the drawing was saved with, and one that
// sets it must change what the drawing saves.

// The drawing's values become the variables' (when it is opened).
void ShowDrawingVariables(const AcDbDatabase& database);

// From now on a change of one of these variables goes to the current
// document's drawing; the number given back takes the watch off again
// (SystemVariables::removeListener).  A layer or text style name that the
// drawing does not have, or a colour that does not parse, leaves the
// drawing as it was.
int WatchDrawingVariables();

}
