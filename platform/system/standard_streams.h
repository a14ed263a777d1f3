// Descriptors 0, 1 and 2 held open from the first line of main, so that a program started with one
// of them closed (`2>&-`) never hands it to the first file it opens and then writes its messages
// into that file.
#pragma once

namespace platform {

// Opens /dev/null on whichever of the three is closed (input for 0, output for 1 and 2); the
// others are left as they are. Call it before anything opens a file or a socket.
void KeepStandardStreamsOpen();

}  // namespace platform
