#pragma once

#include "platform/ui/ViewController.h"
#include "userdata/QKGlobalDatabase.h"

#include <memory>

namespace qk {
class Label;
class TextView;
} // namespace qk

// One dream's reading: its name as heading and its text broken into lines. A swipe or a drag of
// more than 20 points to the right goes back.
class QKJieMengDescribleViewController : public qk::ViewController {
public:
    QKJieMengDescribleViewController() = default;
    ~QKJieMengDescribleViewController() override;
    static std::shared_ptr<QKJieMengDescribleViewController> initWithArrayData(QKGlobal::Rows rows);

    // The rows found for the tapped name; the page shows the first.
    const QKGlobal::Rows& dreamDescriptionArray() const { return m_dreamDescriptionArray; }
    void setDreamDescriptionArray(QKGlobal::Rows rows) { m_dreamDescriptionArray = std::move(rows); }

    void back();

    // Outlets.
    std::shared_ptr<qk::Label> titleLabel, lineLabel, statusBarLabel;
    std::shared_ptr<qk::TextView> content;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void touchesBegan(const qk::Touches& touches) override;
    void touchesMoved(const qk::Touches& touches) override;

private:
    QKGlobal::Rows m_dreamDescriptionArray;
    // Where the touch began, in `content`.
    double m_touchStartX = 0;
};
