// The platform's durable copy of the data folder. On the desktop the folder is on the disk and
// these do nothing; in a browser the folder is in memory, copied to the browser's IndexedDB.
#pragma once

namespace eng {

// After this frame: the saves of one frame make one copy.
void persistSoon();
// At once, when the page is being hidden or closed.
void persistNow();

}  // namespace eng
