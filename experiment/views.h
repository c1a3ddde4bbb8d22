// The views of the experiment screen and the page that lists them: each
// view is a key of the experiment screen (one the screen's menu does not
// take), a screen of its own, and its lines on the page (F1).
#pragma once

#include <vector>

#include "experiment/run_trace.h"
#include "platform/text_log.h"

// Opens the view of `key`, or the page of the views for F1, and returns
// once it is left with the screen put back as it was; false for a key of
// no view. The page opens the audio trace of `last`, the screen's last run.
bool open_view(int key, const LastRun& last = {});

// The step keys of the views: PgUp doubles the step h, PgDn halves it,
// while its size stays within 1e-6..1e4. True when h changed.
bool step_key(int key, float& h);

// The whole screen as it stands, to be put back: a view draws over the
// experiment screen and leaves it as it was.
class KeptScreen {
public:
    KeptScreen();
    // Puts the kept screen back, also into the record of the strings shown.
    void put_back() const;

private:
    std::vector<unsigned char> m_image;
    text_log::Kept m_record;
};
