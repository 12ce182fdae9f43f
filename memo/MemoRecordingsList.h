#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UsersText.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The memo's recordings under its content: one 30-point row a recording, newest first, each with
// the speaker picture, the name and a delete button (tag row + 30). A tap on a row plays it.
class MemoRecordingsList : public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    static constexpr int kTag = 250;
    static constexpr double kRowHeight = 30;
    static constexpr int kDeleteTagBase = 30;

    struct Actions {
        std::function<void(int row)> play;
        std::function<void(int row)> remove;
    };

    // The delete buttons act only while `owner`, the page that holds the list, is alive.
    MemoRecordingsList(const std::vector<qk::UsersText>& names, qk::Owner owner, Actions actions);
    ~MemoRecordingsList() override;

    // The list's table, made on first use: tag 250, clear, no separators.
    const std::shared_ptr<qk::TableView>& table();
    // Rows for the names that are not empty.
    int count() const;
    double height() const { return kRowHeight * count(); }

    int numberOfRowsInSection(qk::TableView&, int) override { return count(); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

private:
    const std::vector<qk::UsersText>& m_names;
    qk::Owner m_owner;
    Actions m_actions;
    std::shared_ptr<qk::TableView> m_table;
};
