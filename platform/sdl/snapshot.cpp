/*
 * Scales the framebuffer to an RGB picture and commits it as a PNG through OutputFile; whichever
 * step fails, its one message goes to the caller.
 */
#include "platform/sdl/snapshot.h"

#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/png_writer.h"
#include "platform/snapshot.h"
#include "platform/texts.h"

bool write_snapshot_png(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string* error)
{
    std::string message;
    const SnapshotPicture picture = snapshot_picture(fb, monochrome);
    if (picture.rgb.empty()) {
        message = cannot_write(path, say("пустой экран", "empty screen"));
    } else {
        OutputFile out;
        std::string reason;
        // A failed open or commit leaves its own text in `message`; the PNG writer gives a bare
        // reason, so the path is added here.
        if (out.open(path, message)) {
            if (!write_rgb_png(out.stream(), picture.width, picture.height, picture.rgb, &reason))
                message = cannot_write(path, reason);
            else if (out.commit(message))
                return true;
        }
    }
    if (error)
        *error = message;
    return false;
}
