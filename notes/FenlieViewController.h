#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class ImageView;
} // namespace qk

// The memo editor's category picker, laid over the editor: the categories of table file; a
// choice goes to the editor (FenlieEditor), and the picker hides.
class FenlieViewController : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    FenlieViewController() = default;
    ~FenlieViewController() override;

    // The editor to call back.
    void setQkdiaryeditviewcontroller(std::weak_ptr<qk::ViewController> editor) { m_editor = std::move(editor); }
    // The names listed, each as its category's row declares it.
    const std::vector<qk::DeclaredText>& plistArray() const { return m_plistArray; }

    // Closes without a choice.
    void backlastView();

    int numberOfRowsInSection(qk::TableView&, int) override { return int(m_plistArray.size()); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    std::optional<qk::IndexPath> willSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::TableView> fenleiTableView;
    std::shared_ptr<qk::ImageView> imageView;

protected:
    void loadView() override;
    // The editor lays the picker's view over its own without appearance calls: the names are
    // read when the view loads as well as whenever it is about to be shown.
    void viewDidLoad() override { readNames(); }
    void viewWillAppear(qk::Animated) override { readNames(); }

private:
    void readNames();

    std::weak_ptr<qk::ViewController> m_editor;
    std::vector<qk::DeclaredText> m_plistArray;
    int m_checked = -1;
};
