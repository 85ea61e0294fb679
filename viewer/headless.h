// The headless platform's own controls: the desktop it reports and the messages it hands
// out, queued by the caller, so that the frame and the keys run without any display.
#pragma once

#include "viewer/platform.h"

// The desktop readdesktop reports; 1024x768 unless set.
void setheadlessdesktop(const screenrect& desktop);

// Queues a message for peekmessage, after those queued before it.
void queuemessage(const windowmessage& message);
