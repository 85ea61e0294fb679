// The headless platform: messages queued by a script reach the window procedure through
// peekmessage in order, the loop's quit message comes first, and the frame draws into its
// offscreen buffer at the size asked for.
#include <gtest/gtest.h>

#include <vector>

#include "tests/viewer_gl.h"
#include "viewer/frame.h"
#include "viewer/headless.h"
#include "viewer/keys.h"
#include "viewer/platform.h"

namespace {

using Headless = ViewerGL;

// The program's loop without frames: every pending message to the window procedure; the
// quit message ends it with its code.
int dispatchpending(run& r)
{
    windowmessage message;
    while (peekmessage(message)) {
        if (message.kind == messagekind::quit)
            return message.code;
        WndProc(r, message);
    }
    return -1;
}

TEST_F(Headless, QueuedKeysReachTheWindowProcedureInOrder)
{
    for (int key : {'O', 'T', 'O', 'T', 'T'})
        queuemessage({messagekind::keydown, key});
    EXPECT_EQ(dispatchpending(r), -1);
    EXPECT_EQ(r.iterations, 3);
    EXPECT_FALSE(r.settings.animation);
}

TEST_F(Headless, EscapeQuitsBeforeTheMessagesAfterIt)
{
    queuemessage({messagekind::keydown, 'T'});
    queuemessage({messagekind::keydown, vk_escape});
    queuemessage({messagekind::keydown, 'T'});
    EXPECT_EQ(dispatchpending(r), 0);
    EXPECT_EQ(r.iterations, 1);
    EXPECT_EQ(dispatchpending(r), -1);
    EXPECT_EQ(r.iterations, 2);
}

TEST_F(Headless, AltKeysAreNoCommandsAndACloseRequestQuits)
{
    queuemessage({messagekind::syskeydown, 'T'});
    queuemessage({messagekind::close, 0});
    EXPECT_EQ(dispatchpending(r), 0);
    EXPECT_EQ(r.iterations, 0);
}

TEST_F(Headless, TheFrameDrawsIntoTheOffscreenBuffer)
{
    EXPECT_EQ(clientarea().right, 1024);
    EXPECT_EQ(clientarea().bottom, 768);
    renderframe(r);
    std::vector<unsigned char> pixel(4);
    glReadPixels(0, 767, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255);  // the white background in the top-left corner
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 255);
}

}  // namespace
