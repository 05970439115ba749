#pragma once
// The words of the exercises: every message window's lines, and the fixed
// texts written into the working area.

#include <array>
#include <span>
#include <string_view>

namespace tavro {

// The lines of one message window, TM[1] first; "" leaves a line empty.
using MessageText = std::span<const std::string_view>;

extern const MessageText kNoExerciseNotice;
extern const MessageText kConcludingMessage;
extern const MessageText kTextMovesNote;
extern const MessageText kWorkingAreaNote;
extern const MessageText kErrorMessageNote;
extern const std::array<MessageText, 2> kWindowsIntro;
extern const std::array<MessageText, 6> kDriveExerciseWindows;

// Working-area texts.
inline constexpr std::string_view kNotReadyLine = "Not ready reading drive";
inline constexpr std::string_view kAbortRetryFailLine = "Abort, Retry, Fail?";
inline constexpr std::string_view kBadCommandLine = "Bad command or file name";
inline constexpr std::string_view kRightMark = "Right!";
inline constexpr std::string_view kEnterMark = "<ENTER>";
inline constexpr std::string_view kRequestPrompt = "What is your request?";
inline constexpr std::string_view kPressAnyKeyLine = "Press any key . . . ";

}  // namespace tavro
