// The text, caret and selection that text fields and text views share, without a view: what each
// editing key does, what typing replaces, and the words a double click takes.
#include "platform/ui/TextDocument.h"
#include "platform/foundation/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qk;

namespace {

using Step = std::function<void(TextDocument&)>;

// Positions count code points from the start of the text, and one past the end stops there: 99 in
// "ab" puts the caret at 2. With Selecting::Yes the anchor stays behind, so a caret that goes from
// 2 to 4 and then to 1 leaves the single character between 1 and 2 selected.
Step moveTo(std::size_t position, Selecting selecting = Selecting::No)
{
    // The captures are copies because the step is kept in a table and runs after this function has
    // returned, when its parameters are gone.
    return [=](TextDocument& d) { d.moveCaret(position, selecting); };
}
// A key as the views apply it: a removal, else a caret move.
Step press(Key key, Selecting selecting = Selecting::No)
{
    // The key is first asked for a range to remove, and only without one for a new caret.
    // `selecting` is needed twice: caretAfter picks the place with it (Left without Shift goes to
    // the start of a selection instead of one character back), and moveCaret keeps or drops the
    // anchor.
    return [=](TextDocument& d) {
        if (auto removed = d.removedBy(key))
            d.replace(*removed, "");
        else if (auto caret = d.caretAfter(key, selecting))
            d.moveCaret(*caret, selecting);
    };
}
Step type(std::string text)
{
    // The selection is read when the step runs, so it is the one the earlier steps left. When
    // nothing is selected it is an empty range at the caret, and the text is inserted there.
    return [=](TextDocument& d) { d.replace(d.selection(), text); };
}
Step selectAll()
{
    return [](TextDocument& d) { d.selectAll(); };
}

} // namespace

// Each case sets a text, runs its steps in order and compares the state at the end. In
// "ab\r\ncd\r\n", End from 0 stops at 2, before the CR; Right crosses CR and LF together to 4; End
// then stops at 6, before the second pair.
TEST(TextDocument, KeysTypingAndTheSelection)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Step> steps;
        std::string after;
        // The end of the selection that moves. It can be either edge: Shift and Left twice from 4
        // leave it at 2, the selection's start.
        std::size_t caret;
        // Start and length, not start and end, whichever way the selection was made: from 2 to the
        // end of 18 characters is { 2, 16 }. With nothing selected it is the caret's position and
        // a length of 0.
        TextRange selection;
    } cases[] = {
        { "set text leaves the caret at the end", "农历生日", {}, "农历生日", 4, { 4, 0 } },
        { "shift and left select backwards from the caret", "abcdef",
            { moveTo(4), press(Key::Left, Selecting::Yes), press(Key::Left, Selecting::Yes) }, "abcdef", 2, { 2, 2 } },
        { "shift and home select to the start of the line", "first\nsecond",
            { moveTo(9), press(Key::Home, Selecting::Yes) }, "first\nsecond", 6, { 6, 3 } },
        { "shift and end select to the end of the line", "first\nsecond",
            { moveTo(2), press(Key::End, Selecting::Yes) }, "first\nsecond", 5, { 2, 3 } },
        { "end stops before a CR LF, never between the two", "ab\r\ncd\r\n",
            { moveTo(0), press(Key::End), press(Key::Right), press(Key::End) }, "ab\r\ncd\r\n", 6, { 6, 0 } },
        { "ctrl and home go to the start of the whole text", "first\r\nsecond\nthird",
            { moveTo(16), press(Key::TextStart) }, "first\r\nsecond\nthird", 0, { 0, 0 } },
        { "ctrl, shift and end select to the end of the whole text", "first\nsecond\nthird",
            { moveTo(2), press(Key::TextEnd, Selecting::Yes) }, "first\nsecond\nthird", 18, { 2, 16 } },
        { "the selection can cross its anchor", "abcdef",
            { moveTo(2), moveTo(4, Selecting::Yes), moveTo(1, Selecting::Yes) }, "abcdef", 1, { 1, 1 } },
        { "left without shift goes to the start of the selection", "abcdef",
            { moveTo(1), moveTo(4, Selecting::Yes), press(Key::Left) }, "abcdef", 1, { 1, 0 } },
        { "right without shift goes to its end", "abcdef", { moveTo(4), moveTo(1, Selecting::Yes), press(Key::Right) },
            "abcdef", 4, { 4, 0 } },
        { "typing replaces the selection", "腊月初八生日", { moveTo(2), moveTo(4, Selecting::Yes), type("十五") },
            "腊月十五生日", 4, { 4, 0 } },
        { "backspace removes the selection, not the character before it", "abcdef",
            { moveTo(1), moveTo(3, Selecting::Yes), press(Key::Backspace) }, "adef", 1, { 1, 0 } },
        { "delete removes the selection", "abcdef", { moveTo(3), moveTo(5, Selecting::Yes), press(Key::Delete) },
            "abcf", 3, { 3, 0 } },
        { "backspace at the start and delete at the end leave the text", "ab",
            { press(Key::Delete), moveTo(0), press(Key::Backspace) }, "ab", 0, { 0, 0 } },
        { "select all and type", "旧的备忘", { selectAll(), type("新") }, "新", 1, { 1, 0 } },
        { "characters, not bytes", "农历年", { moveTo(1), press(Key::Right, Selecting::Yes), press(Key::Delete) },
            "农年", 1, { 1, 0 } },
        { "the caret stops at the ends", "ab", { press(Key::Right, Selecting::Yes), moveTo(99) }, "ab", 2, { 2, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument document;
        // Setting the text puts the caret at its end, so a case whose steps begin without moveTo
        // works from there.
        document.setText(c.text);
        for (const auto& step : c.steps)
            step(document);
        EXPECT_EQ(document.text(), c.after);
        // The length is in code points, counted here afresh from the expected text: "农历生日" has 4,
        // though it takes 12 bytes.
        EXPECT_EQ(document.length(), utf8::length(c.after));
        EXPECT_EQ(document.caret(), c.caret);
        EXPECT_EQ(document.selection(), c.selection);
    }
}

// The index is the code point under the pointer, and it may fall inside what a reader sees as one
// character. In the family of three, index 2 is the second person, with a joiner on either side,
// and all five code points must be taken. In the two flags, index 1 is the second half of the
// first flag, and the other flag must stay out.
TEST(TextDocument, ADoubleClickTakesTheWordUnderIt)
{
    struct Case {
        std::string text;
        std::size_t index;
        std::string word;
    } cases[] = {
        { "hello world", 7, "world" },
        { "hello world", 0, "hello" },
        { "hello world", 5, " " }, // the blank between them is a piece of its own
        { "hello world", 40, "world" }, // past the end: the last word
        { "今天天气很好", 2, "天气" }, // Chinese words come from ICU's dictionary, not one character each
        { "今天天气很好", 1, "今天" },
        { "腊月初八 生日", 6, "生日" },
        { "今天👍🏽好", 3, "👍🏽" }, // an emoji with its skin tone, clicked on either half
        { "🇨🇳🇨🇳x", 1, "🇨🇳" },
        { "👨‍👩‍👧 家", 2, "👨‍👩‍👧" },
    };
    for (const auto& c : cases) {
        // These cases have no names, so a failure is told by its text and index.
        SCOPED_TRACE(c.text + " at " + std::to_string(c.index));
        TextDocument document;
        document.setText(c.text);
        document.selectWord(c.index);
        EXPECT_EQ(document.selectedText(), c.word);
        // With the caret at the end and the anchor at the start, Shift and Right after a double
        // click stretch the selection beyond the word.
        EXPECT_EQ(document.caret(), document.selection().end()) << "the caret stands at the word's end";
    }
    // A document that never had a text has no word to take, not even at index 0, and must be left
    // without a selection.
    TextDocument empty;
    empty.selectWord(0);
    EXPECT_FALSE(empty.hasSelection());
}

// The caret keys, Backspace, Delete and Shift step over what a reader sees as one character,
// however many code points it is made of: a flag, an emoji with its skin tone, a family joined
// by zero-width joiners, a letter with a combining accent. Where a script's marks are typed one at
// a time (a Devanagari vowel sign, a Thai tone mark), Backspace takes back only the last.
TEST(TextDocument, KeysStepOverTheCharactersAReaderSees)
{
    // In code points the flag, the thumb and the accented letter are two each and the family is
    // five, three people and two joiners. The accented letter is an "e" followed by the UTF-8
    // bytes of the combining acute accent, so it cannot be mistaken for the single code point that
    // looks the same.
    const std::string flag = "🇨🇳", thumb = "👍🏽", family = "👨‍👩‍👧", accented = "e\xcc\x81";
    struct Case {
        const char* name;
        std::string text;
        std::vector<Step> steps;
        std::string after;
        // Still counted in code points, although the keys step by whole characters: Right over the
        // accented letter goes from 0 to 2. In the long line, Left goes from 3002 to 3000 over the
        // flag, then to 2999, and Delete takes the last "a".
        std::size_t caret;
        TextRange selection;
    } cases[] = {
        { "left steps over a flag, backspace takes it whole", flag + "x", { press(Key::Left), press(Key::Backspace) },
            "x", 0, { 0, 0 } },
        { "backspace takes an emoji with its skin tone", "好" + thumb, { press(Key::Backspace) }, "好", 1, { 1, 0 } },
        { "right steps over a letter with its accent", accented + "x", { moveTo(0), press(Key::Right) }, accented + "x",
            2, { 2, 0 } },
        { "backspace takes a joined family whole", family, { press(Key::Backspace) }, "", 0, { 0, 0 } },
        { "delete takes a flag whole", flag + flag, { moveTo(0), press(Key::Delete) }, flag, 0, { 0, 0 } },
        { "shift and left select an emoji whole", "a" + thumb, { press(Key::Left, Selecting::Yes) }, "a" + thumb, 1,
            { 1, 2 } },
        { "shift and right from inside a flag go to its end", flag + "x",
            { moveTo(1), press(Key::Right, Selecting::Yes) }, flag + "x", 2, { 1, 1 } },
        { "a Devanagari vowel sign goes alone", "कि", { press(Key::Backspace) }, "क", 1, { 1, 0 } },
        { "a Thai tone mark goes alone", "ที่", { press(Key::Backspace) }, "ที", 2, { 2, 0 } },
        { "but left steps over the whole Thai character", "ที่", { press(Key::Left) }, "ที่", 0, { 0, 0 } },
        { "a Windows line break goes whole", "a\r\nb", { moveTo(3), press(Key::Backspace) }, "ab", 1, { 1, 0 } },
        { "a long line of text keeps its characters", std::string(3000, 'a') + flag,
            { press(Key::Left), press(Key::Left), press(Key::Delete) }, std::string(2999, 'a') + flag, 2999,
            { 2999, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument document;
        document.setText(c.text);
        for (const auto& step : c.steps)
            step(document);
        EXPECT_EQ(document.text(), c.after);
        EXPECT_EQ(document.caret(), c.caret);
        EXPECT_EQ(document.selection(), c.selection);
    }
}

namespace {

// Changes as the views make them, each filed in the history as it is.
Step typeKey(std::string character)
{
    // Edit::Typing lets the history join this change to the typing just before it, as long as no
    // caret move, other kind of edit or undo came between.
    return [=](TextDocument& d) { d.replace(d.selection(), character, Edit::Typing); };
}
// One change for each character, as when keys arrive singly. The history starts a new step where a
// word ends, not where the next begins: "hello world" becomes "hello" and " world", and "x.y"
// becomes "x" and ".y".
Step typeKeys(const std::string& characters)
{
    return [=](TextDocument& d) {
        // The selection is read again for each character, since only the first may replace one;
        // the others go in at the caret that the change before them left.
        for (const std::string& character : utf8::characters(characters))
            d.replace(d.selection(), character, Edit::Typing);
    };
}
// Keys that came in one pass of the loop: one change of the text.
Step typeTogether(std::string characters)
{
    // The history gets the whole string in one change and has to find the word's end itself: one
    // undo of "hello world" must still leave "hello".
    return [=](TextDocument& d) { d.replace(d.selection(), characters, Edit::Typing); };
}
// The editing pauses (something in front takes the keys) and goes on; `between` happens meanwhile.
Step pauseEditing(Step between = [](TextDocument&) {})
{
    return [=](TextDocument& d) {
        // The history is copied before it is forgotten, so that there is something to hand back.
        TextDocument::History kept = d.history();
        d.forgetHistory();
        between(d);
        // The kept history is taken up only if it still fits the text. After a setText in between,
        // its ranges would point into another text, so there must be nothing to undo.
        d.resumeHistory(kept);
    };
}
Step deleteKey(Key key)
{
    // Unlike press, this never moves the caret: a key with nothing to remove files no change.
    // Edit::Deleting lets deletes in a row form one step, apart from the typing before them.
    return [=](TextDocument& d) {
        if (auto removed = d.removedBy(key))
            d.replace(*removed, "", Edit::Deleting);
    };
}
Step paste(std::string text)
{
    // Edit::Other joins neither neighbour: after "ab", a pasted "cd" and "ef", two undos take back
    // "ef" and then "cd".
    return [=](TextDocument& d) { d.replace(d.selection(), text, Edit::Other); };
}
Step undo()
{
    // undoChange only describes the change; replacing with Edit::Undo makes it and moves the step
    // over to redo. This lets a field ask its delegate in between, and a refused undo can be tried
    // again. If "8" was typed over "1234567", the change is the range { 0, 1 } with "1234567" as
    // its replacement.
    return [](TextDocument& d) {
        if (auto change = d.undoChange())
            d.replace(change->range, change->replacement, Edit::Undo);
    };
}
Step redo()
{
    // The mirror of undo: for the same example the change is the range { 0, 7 } with "8". Any
    // other edit after an undo empties what could be redone, and then this does nothing.
    return [](TextDocument& d) {
        if (auto change = d.redoChange())
            d.replace(change->range, change->replacement, Edit::Redo);
    };
}

} // namespace

// Undo takes back the last step, a run of typing or of deletes at once, and brings back the caret
// and the selection the text had before it; redo makes it again.
TEST(TextDocument, UndoTakesBackAStepWithItsCaretAndSelection)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Step> steps;
        std::string after;
        std::size_t caret;
        // Checked apart from the caret because the selected range does not tell its direction:
        // anchor 4 with caret 1 covers the same characters as anchor 1 with caret 4, but Shift and
        // an arrow would move the other edge.
        std::size_t anchor;
        // Whether a step is left to undo after the last one ran, which shows where the history
        // divided the changes: one undo of "abc" typed in a row leaves none, one undo of "hello
        // world" leaves "hello".
        bool canUndo;
        bool canRedo;
    } cases[] = {
        { "a run of typing is one step", "备忘", { typeKeys("abc"), undo() }, "备忘", 2, 2, false, true },
        { "typing after the caret moved is a new step", "", { typeKeys("ab"), moveTo(0), typeKeys("xy"), undo() }, "ab",
            0, 0, true, true },
        { "a run of backspaces is one step", "abcdef",
            { deleteKey(Key::Backspace), deleteKey(Key::Backspace), deleteKey(Key::Backspace), undo() }, "abcdef", 6, 6,
            false, true },
        { "a run of deletes forward is one step", "abcdef",
            { moveTo(1), deleteKey(Key::Delete), deleteKey(Key::Delete), undo() }, "abcdef", 1, 1, false, true },
        { "deleting after typing is a step of its own", "", { typeKeys("abc"), deleteKey(Key::Backspace), undo() },
            "abc", 3, 3, true, true },
        { "a selection typed over comes back selected", "腊月初八生日",
            { moveTo(2), moveTo(4, Selecting::Yes), typeKeys("十五"), undo() }, "腊月初八生日", 4, 2, false, true },
        { "a selection made backwards comes back so", "abcdef",
            { moveTo(4), moveTo(1, Selecting::Yes), deleteKey(Key::Backspace), deleteKey(Key::Backspace), undo() },
            "abcdef", 1, 4, false, true },
        { "a paste is a step of its own", "", { typeKeys("ab"), paste("cd"), typeKeys("ef"), undo(), undo() }, "ab", 2,
            2, true, true },
        { "a paste over a selection comes back as it was", "hello world",
            { moveTo(6), moveTo(11, Selecting::Yes), paste("there"), undo() }, "hello world", 11, 6, false, true },
        { "redo makes the step again, the caret after it", "", { typeKeys("ab"), paste("cd"), undo(), undo(), redo() },
            "ab", 2, 2, true, true },
        { "redo twice", "", { typeKeys("ab"), paste("cd"), undo(), undo(), redo(), redo() }, "abcd", 4, 4, true,
            false },
        { "a new change after an undo leaves nothing to redo", "",
            { typeKeys("ab"), paste("cd"), undo(), typeKey("x"), redo() }, "abx", 3, 3, true, false },
        { "typing after an undo does not join the step before it", "",
            { typeKeys("ab"), paste("cd"), undo(), typeKey("x"), undo() }, "ab", 2, 2, true, true },
        { "a character of several code points comes back whole", "好👍🏽", { deleteKey(Key::Backspace), undo() },
            "好👍🏽", 3, 3, false, true },
        { "text set by code starts a new history", "",
            { typeKeys("ab"), [](TextDocument& d) { d.setText("新的"); }, undo() }, "新的", 2, 2, false, false },
        { "a space typed after a word starts the next step", "", { typeKeys("hello world"), undo() }, "hello", 5, 5,
            true, true },
        { "keys typed together split where a word ends", "", { typeTogether("hello world"), undo() }, "hello", 5, 5,
            true, true },
        { "the run that a word's end started goes back first", "ab", { typeKeys("c d"), undo(), undo(), redo() }, "abc",
            3, 3, true, true },
        { "punctuation after a word ends it", "", { typeKeys("好的，明天见"), undo() }, "好的", 2, 2, true, true },
        { "spaces after a space go on in the same step", "", { typeKeys("a  b"), undo() }, "a", 1, 1, true, true },
        { "a letter after punctuation goes on in its step", "", { typeKeys("x.y"), undo() }, "x", 1, 1, true, true },
        { "a history kept while the editing paused comes back", "",
            { typeKeys("ab"), paste("cd"), pauseEditing(), undo(), undo() }, "", 0, 0, false, true },
        { "a kept history does not come back over another text", "",
            { typeKeys("ab"), pauseEditing([](TextDocument& d) { d.setText("新的"); }), undo() }, "新的", 2, 2, false,
            false },
        { "nothing to undo", "旧", { undo(), redo() }, "旧", 1, 1, false, false },
        { "a stale undo is applied and forgets the history", "abc",
            { typeKeys("d"),
                [](TextDocument& d) {
                    // The last step put "d" at 3, so this insertion at 0 is not its undo. The text
                    // changes all the same, but "d" now stands at 4, the recorded position no
                    // longer fits, and the history is dropped in both directions.
                    d.replace({ 0, 0 }, "z", Edit::Undo);
                } },
            "zabcd", 1, 1, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument document;
        // Setting the text also starts an empty history, so the undo in a case can never take away
        // the text it began with.
        document.setText(c.text);
        for (const auto& step : c.steps)
            step(document);
        EXPECT_EQ(document.text(), c.after);
        EXPECT_EQ(document.length(), utf8::length(c.after));
        EXPECT_EQ(document.caret(), c.caret);
        EXPECT_EQ(document.anchor(), c.anchor);
        EXPECT_EQ(document.undoChange().has_value(), c.canUndo);
        EXPECT_EQ(document.redoChange().has_value(), c.canRedo);
    }
}
