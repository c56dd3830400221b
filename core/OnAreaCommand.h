#pragma once

// The command function of ZONIMAX and ZOMX: one measuring run from start to
// end on the host's user-interface thread.
void OnAreaCommand();
