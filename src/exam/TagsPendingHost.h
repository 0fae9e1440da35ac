#pragma once

namespace examtrainer {

// What the tags-pending question asks of the windows around it. The window registry answers: it
// passes the answer on to the exam window of the moment.
class TagsPendingHost {
public:
    virtual ~TagsPendingHost() = default;
    // "Cancel all Tags", before the dialog hides.
    virtual void cancelAllTags() = 0;
};

} // namespace examtrainer
