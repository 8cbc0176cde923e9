#include "tui/dialogs/PostDialogs.h"

namespace {

constexpr POST_DIALOGS kTextPostDialogs = {
    .message = RunMessageDialog,
    .info = RunInfoDialog,
    .selection = RunSelectionDialog,
    .messageEx = RunMessageDialogEx,
    .progress = RunProgressDialog,
    .input = RunInputDialog,
};

}  // namespace

const POST_DIALOGS& TextPostDialogs() { return kTextPostDialogs; }
