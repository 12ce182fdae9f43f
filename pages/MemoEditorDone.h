#pragma once

// After Done has saved, a memo editor announces it on the default notification centre, with the
// editor (as its qk::ViewController) as the notification's object, instead of calling back into the page that opened it. The
// page that opened the editor listens for that editor alone and follows as it sees fit (the memo
// list leaves with the memo editor, and shows the saved instant after the birthday editor).
// What pages show of the memos follows the store's own change notification, not this one.
namespace MemoEditorDone {

// The memo editor (ordinary and important memos).
inline constexpr const char* kMemoSaved = "QKDiaryEditViewRurEdurDidSave";
// The birthday, anniversary and own-festival editor. userInfo kTime: the saved record's instant
// in whole seconds.
inline constexpr const char* kRecordSaved = "QKDiaryEditViewControllerDidSave";
inline constexpr const char* kTime = "time";

} // namespace MemoEditorDone
