#include "exercises/exercise_texts.h"

namespace tavro {

namespace {

constexpr std::string_view kNoExercise[] = {
    "No exercise is available for this topic",
    "",
    "Press any key when ready.",
};

constexpr std::string_view kConcluding[] = {
    "That concludes this exercise",
    "",
    "Press any key . . .",
};

constexpr std::string_view kTextMoves[] = {
    "When the text moves to the right",
    "side of the video screen, like",
    "this, it means that you have",
    "temporarily left hypertext in",
    "order to do a hands-on exercise.",
    "",
    "Press any key to return to the",
    "hypertext.",
};

constexpr std::string_view kWorkingArea[] = {
    "When you do an exercise, the",
    "left side of the video screen",
    "is the working area.  It",
    "simulates working with MS-DOS.",
    "",
    "The right side of the video",
    "screen will contain messages",
    "like this one to help you",
    "through the exercises.",
    "",
    "Press any key . . .",
};

constexpr std::string_view kErrorMessage[] = {
    "When you do an exercise, you",
    "may get an error message like",
    "the one on the left.  If you do,",
    "do not panic.  Just press \"A\",",
    "for \"Abort\", and continue as",
    "best as you can.",
    "",
    "Press any key . . .",
};

constexpr std::string_view kIntro1[] = {
    "Each exercise has numbered",
    "windows so that you know where",
    "you are at.  (This window is",
    "numbered \"1 of 2\".)  You can",
    "press the left and right arrow",
    "keys to go forwards and",
    "backwards though these windows.",
    "",
    "Press the right arrow key now.",
};

constexpr std::string_view kIntro2[] = {
    "Press the left arrow key to go",
    "back to the previous window, or",
    "press any other key to",
    "continue.",
    "",
    "Next, you will see a window",
    "explaining that this exercise",
    "is over.  You can press the",
    "left arrow key then to come",
    "back here.",
    "",
    "Arrow characters at the bottom",
    "of a window remind you of when",
    "the arrow keys can be used.",
};

constexpr std::string_view kDrive1[] = {
    "This exercise is a simulation",
    "of MS-DOS.  It is not the",
    "real thing.  The exercise",
    "allows you to practice",
    "changing the default disk",
    "drive.  You will start with",
    "the A drive and the simulated",
    "DOS Prompt will be A>.  You",
    "will then practice changing",
    "disk drives.  Since this is",
    "only a simulation, your",
    "computer does not actually",
    "have to have B and C disk",
    "drives.",
    "",
    "Press any key . . .",
};

constexpr std::string_view kDrive2[] = {
    "Since the simulated DOS Prompt",
    "is A>, you can tell that the A",
    "disk drive is the default disk",
    "drive.  The computer will now",
    "simulate a change to the B",
    "disk drive by entering B:.",
    "",
    "Press any key . . .",
};

constexpr std::string_view kDrive3[] = {
    "The simulated DOS Prompt has",
    "changed to B> indicating that",
    "the B disk drive is now the",
    "default.  Both uppercase and",
    "lowercase letters can be used",
    "at the DOS Prompt.  The",
    "computer will now enter a: to",
    "change back to the A disk",
    "drive.",
    "",
    "Press any key . . .",
};

constexpr std::string_view kDrive4[] = {
    "Now, it is your turn to",
    "practice.",
    "",
    "1.  Press any key to begin",
    "2.  Enter C: or c:",
    "",
    "You get three tries.",
};

// The trailing blank of line 2 is part of the text (it widens the window).
constexpr std::string_view kDrive5[] = {
    "1.  Press any key . . .",
    "2.  Make B the default drive ",
    "",
    "You get three tries.",
};

constexpr std::string_view kDrive6[] = {
    "1.  Press any key . . .",
    "2.  Make A the default drive",
    "",
    "You get three tries.",
};

}  // namespace

const MessageText kNoExerciseNotice = kNoExercise;
const MessageText kConcludingMessage = kConcluding;
const MessageText kTextMovesNote = kTextMoves;
const MessageText kWorkingAreaNote = kWorkingArea;
const MessageText kErrorMessageNote = kErrorMessage;
const std::array<MessageText, 2> kWindowsIntro = {kIntro1, kIntro2};
const std::array<MessageText, 6> kDriveExerciseWindows = {kDrive1, kDrive2, kDrive3,
                                                          kDrive4, kDrive5, kDrive6};

}  // namespace tavro
