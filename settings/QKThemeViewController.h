#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Label;
class Switch;
} // namespace qk

// The appearance page: an opaque or a transparent style (each with its background, pane level and
// colour theme), the recommended backgrounds, the grid-line switch, the pane transparency (opaque
// style only) and the colour theme. Leaving stores the switch and the style and lets the main
// screen take the new look.
class QKThemeViewController : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    ~QKThemeViewController() override;

    // The rows of the appearance list.
    enum class Row { Backgrounds, GridSwitch, PaneLevel, ColourTheme };
    // How many rows the list has: three (no pane level) while the transparent style is in force.
    static int listRowCount(int selected, const std::string& theme, int zitiXuanZeFlag);
    // The style's row text in the script (0 simplified).
    static std::string styleText(int style, int script);

    void setQktoolsViewController(std::weak_ptr<qk::ViewController> tools) { m_tools = std::move(tools); }
    void setQkrootviewController(std::weak_ptr<qk::ViewController> root) { m_root = std::move(root); }

    // A sub-page closed: 0 from the pane page and the colour page, the backgrounds page's own
    // `selected` from it. Reloads the list.
    void setBackImageReturn(int code);
    // Shows the current background again.
    void setBackGroudImage();
    void pressActionFroBack();
    void switchStateChanged(qk::Switch& toggle);
    // Documents/jmyy.plist, with "Theme" written as "0" when it had none.
    qk::Plist getJMAlha();
    // Stores a style: its built-in picture, its colour theme and pane level; the album picture goes.
    void setSettings(const std::string& picture);
    void setViewFrame();

    int selectIndex = 0;
    int selected = 0;
    int zitiXuanZeFlag = 0;
    qk::Plist arrayjiemianfengge;
    std::shared_ptr<qk::ImageView> imageViewbeijing;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::TableView> themeTableView;
    std::shared_ptr<qk::TableView> secondTableView;
    std::shared_ptr<qk::Label> labelText;
    std::shared_ptr<qk::Label> fontLabel;

    int numberOfRowsInSection(qk::TableView& table, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    Row rowAt(int row);
    std::shared_ptr<qk::TableViewCell> reusableCell(qk::TableView& table, qk::IndexPath indexPath);
    void fillStyleRow(qk::TableViewCell& cell, int row);
    void fillListRow(qk::TableViewCell& cell, int row);
    void chooseStyle(int style);
    // Slides a sub-page in over this page.
    void present(const std::shared_ptr<qk::ViewController>& page);

    PageFrame m_frame;
    std::weak_ptr<qk::ViewController> m_tools;
    std::weak_ptr<qk::ViewController> m_root;
    std::shared_ptr<qk::ViewController> m_subPage;
    bool m_left = false;
};
