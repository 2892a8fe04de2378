// The notice that the stored settings cannot be written (a data folder without write
// permission, a full disk): the game plays on, but what the child finishes is not kept.
//
//   showSaveFailureNotice(homeLayer);   // in the home screen's init
//
// When the store's last write failed, and the notice has not been shown in this run
// (`saveFailureNoticeShown`), it logs one line, "Stored settings cannot be written: progress
// will not be kept", and shows a small label near the bottom of the screen (design (512, 40),
// "arialbd_0.ttf" size 24, white with a black outline, z 10001) that stays 5 s, fades out in
// 1 s and is removed. Its text is the dictionary row "SaveFailure_Notice" (English when a
// dictionary lacks it).
#pragma once

namespace engine {
class Label;
class Node;
}  // namespace engine

/// The log line of the notice (the game's own log, so the trace shows it).
inline constexpr const char* kSaveFailureLogLine =
    "Stored settings cannot be written: progress will not be kept";
/// The notice's tag on its layer.
inline constexpr int kSaveFailureNoticeTag = 8864;
inline constexpr float kSaveFailureNoticeSeconds = 5.0f;
inline constexpr float kSaveFailureNoticeFade = 1.0f;

/// Shows the notice on `layer` when it is due (see above); the label, or null.
engine::Label* showSaveFailureNotice(engine::Node* layer);
