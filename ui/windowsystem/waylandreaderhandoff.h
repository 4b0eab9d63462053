#pragma once

// Qt's Wayland platform reads the compositor's events on a thread of its
// own: the main thread prepares each read and hands it over, and the thread
// takes it up when it next runs. At exit Qt stops that thread, and a read
// handed over but not yet taken up is then left prepared for good: the other
// thread that reads (Qt's frame-callback thread) waits for it in libwayland,
// and Qt waits for that thread, so the program hangs after its last window
// has gone. It happens when the reading thread gets no processor between the
// last hand-over (right after the board closes) and the stop: on a busy
// machine. Qt 6.4 to 6.11 all have it.
//
// This waits, once the event loop has ended and before the application is
// destroyed, for one round trip on a queue of the program's own: libwayland
// lets it finish only once every prepared read has been read, so Qt's thread
// has taken up the read it was handed and gone back to waiting for the next,
// which the ended loop never hands over. Qt's stop then finds it waiting, as
// it expects. Does nothing outside Wayland, or when the connection has
// failed.
void TakeUpWaylandReadBeforeExit();
