#pragma once

// The two commands of the plug-in, ZONIMAX and its alias ZOMX, in their own
// group, both running OnAreaCommand.
void RegisterApplication(void* appPacket);
void UnregisterCommands();

extern const wchar_t* const kCommandGroup;
