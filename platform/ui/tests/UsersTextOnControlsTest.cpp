#include "platform/graphics/UsersText.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

// Lines a page might write to show a user's stored words (a memo's title, a category or a
// contact's name) on a control. Each line is written over the type of the stored text: with a
// plain std::string every line compiles, which shows the line itself is sound; with qk::UsersText
// the lines that would hand his words to the control as the program's (converted to the script
// the user chose) must not compile, and those that keep them his must. What wants the bytes
// (storage, search, a file name) says str().
// Only named in unevaluated requires-expressions, so never defined (and outside the unnamed
// namespace, where an undefined function is warned of).
namespace usersTextLines {
void takesString(std::string);
void takesStringReference(const std::string&);
}

namespace {

using namespace qk;
using usersTextLines::takesString;
using usersTextLines::takesStringReference;

#define PAGE_LINE(Name, ...)                                                                                           \
    template <class Stored>                                                                                            \
    concept Name = requires(Label & label, Button & button, TableViewCell & cell, AlertView & alert,                   \
        SegmentedControl & tabs, TextView & textView, TextField & field, ViewController & page,                        \
        std::vector<Text> & texts, std::string & composed, const Stored& name)                                         \
    {                                                                                                                  \
        __VA_ARGS__;                                                                                                   \
    }

// Shown as the program's words: none of these may take a user's stored text.
PAGE_LINE(CopiedIntoAString, takesString(name));
PAGE_LINE(BoundToAStringReference, takesStringReference(name));
PAGE_LINE(ConvertedToAString, label.setText(std::string(name)));
PAGE_LINE(CastToAString, label.setText(static_cast<const std::string&>(name)));
PAGE_LINE(ReadAsCharacters, cell.textLabel()->setText(name.c_str()));
PAGE_LINE(MadeIntoTextOfTheProgram, cell.detailTextLabel()->setText(Text(std::string(name))));
PAGE_LINE(JoinedAsAString, button.setTitle(std::string(name) + "的生日"));
PAGE_LINE(CutAsAString, label.setText(std::string(name).substr(0, 9)));
PAGE_LINE(PageTitle, page.setTitle(name));
PAGE_LINE(AlertMessageAsAString, alert.setMessage(std::string(name) + " 删除吗？"));
PAGE_LINE(SegmentTitleAsAString, tabs.setTitle(std::string(name), 0));
PAGE_LINE(ListedAsAString, texts.push_back(std::string(name)));
PAGE_LINE(AppendedToAString, composed += name);
PAGE_LINE(ComposedIntoAString, composed = "生日：" + name);

static_assert(CopiedIntoAString<std::string> && !CopiedIntoAString<UsersText>);
static_assert(BoundToAStringReference<std::string> && !BoundToAStringReference<UsersText>);
static_assert(ConvertedToAString<std::string> && !ConvertedToAString<UsersText>);
static_assert(CastToAString<std::string> && !CastToAString<UsersText>);
static_assert(ReadAsCharacters<std::string> && !ReadAsCharacters<UsersText>);
static_assert(MadeIntoTextOfTheProgram<std::string> && !MadeIntoTextOfTheProgram<UsersText>);
static_assert(JoinedAsAString<std::string> && !JoinedAsAString<UsersText>);
static_assert(CutAsAString<std::string> && !CutAsAString<UsersText>);
static_assert(PageTitle<std::string> && !PageTitle<UsersText>);
static_assert(AlertMessageAsAString<std::string> && !AlertMessageAsAString<UsersText>);
static_assert(SegmentTitleAsAString<std::string> && !SegmentTitleAsAString<UsersText>);
static_assert(ListedAsAString<std::string> && !ListedAsAString<UsersText>);
static_assert(AppendedToAString<std::string> && !AppendedToAString<UsersText>);
static_assert(ComposedIntoAString<std::string> && !ComposedIntoAString<UsersText>);

// Shown as his: these keep compiling, each making a run of the user's (see TextTest).
PAGE_LINE(OnALabel, label.setText(name));
PAGE_LINE(OnACell, cell.textLabel()->setText(name));
PAGE_LINE(ComposedOnAButton, button.setTitle("生日：" + name + "  23岁"));
PAGE_LINE(InAnAlert, AlertView(name, name + " 删除吗？", nullptr, "确定"));
PAGE_LINE(InATextView, textView.setText(name));
PAGE_LINE(AsAPlaceholder, field.setPlaceholder(name));
PAGE_LINE(Listed, texts.push_back(name));

static_assert(OnALabel<UsersText> && OnACell<UsersText> && ComposedOnAButton<UsersText> && InAnAlert<UsersText>);
static_assert(InATextView<UsersText> && AsAPlaceholder<UsersText> && Listed<UsersText>);

#undef PAGE_LINE

} // namespace
