#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace qk {

class Button;
class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) { }
    virtual void searchBarTextDidEndEditing(SearchBar&) { }
    // The user typed or deleted; not called for text set by code.
    virtual void textDidChange(SearchBar&, const std::string& text) { }
    // The return key.
    virtual void searchBarSearchButtonClicked(SearchBar&) { }
    virtual void searchBarCancelButtonClicked(SearchBar&) { }
};

// A rounded search field on a grey bar, with a cancel button at its right when asked for.
// The field inside is named "<bar's name>.field" and the button "<bar's name>.cancel" once the
// bar has a name.
class SearchBar : public View, private TextFieldDelegate {
public:
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(Text placeholder);
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, Animated animated = Animated::No);
    bool isEditing() const;
    TextField& field() { return *m_field; }

    void setName(std::string name);
    std::string className() const override { return "SearchBar"; }

    static constexpr double height = 44;

protected:
    void boundsSizeDidChange() override { layout(); }

private:
    void layout();
    bool textFieldShouldBeginEditing(TextField&) override;
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string&) override;
    bool textFieldShouldReturn(TextField&) override;
    void fieldTextChanged();

    SearchBarDelegate* m_delegate = nullptr;
    std::shared_ptr<TextField> m_field;
    std::shared_ptr<Button> m_cancel;
    bool m_showsCancel = false;
    bool m_userEdit = false;
};

} // namespace qk
