#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// What the two screens of the auspicious-day search share: the theme background, the title bar
// with its back and info buttons, a centred list, the layout per device class and the way back.
class SelectDatePage : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    ~SelectDatePage() override;

    // The month searched, "yyyyMM".
    const std::string& curDate() const { return m_curDate; }
    void setCurDate(std::string curDate) { m_curDate = std::move(curDate); }
    // The main screen; not owned.
    const std::weak_ptr<qk::ViewController>& rootController() const { return m_rootController; }
    void setRootController(std::weak_ptr<qk::ViewController> root) { m_rootController = std::move(root); }

    // Opens the festival and almanac-term index over this screen.
    void PressButtonInfo();

    // Outlets.
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> beijing;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::TableView> tView;

protected:
    struct Names {
        std::string view;
        std::string backButton;
        std::string titleLabel;
        std::string titleCaption;
    };
    explicit SelectDatePage(Names names);

    void loadView() override;
    void viewDidLoad() override;
    // Drops what the view held; the list stops asking this screen for rows.
    void viewDidUnload();

    // The back button's action.
    virtual void backPressed() = 0;
    // A reveal from the left over the screen's superview while the navigation pops one level;
    // the view goes when the reveal is over.
    void goBack();
    // A cell of either list: its text centred.
    std::shared_ptr<qk::TableViewCell> centredCell(
        qk::TableView& table, const std::string& identifier, const std::string& text);

    std::shared_ptr<qk::Button> m_backButton;
    std::shared_ptr<qk::Label> m_titleLabel;

private:
    Names m_names;
    std::string m_curDate;
    std::weak_ptr<qk::ViewController> m_rootController;
    // The index page lives while its view is over this screen; it removes the view itself.
    std::shared_ptr<qk::ViewController> m_indexPage;
};
