/*
 * Declares a cell whose look is set in the constructor and whose detail label is set to wrap on
 * layout.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// A table cell of the wall's toolkit with a tinted selection.
class AWTableViewCell : public qk::TableViewCell {
public:
    static std::shared_ptr<AWTableViewCell> initWithStyle(
        qk::TableViewCellStyle style, const std::string& reuseIdentifier);
    AWTableViewCell(qk::TableViewCellStyle style, const std::string& reuseIdentifier);

    // Null until setMImageView is called. The cell just holds the view; placing it on screen is
    // left to the caller.
    const std::shared_ptr<qk::ImageView>& mImageView() const { return m_mImageView; }
    void setMImageView(std::shared_ptr<qk::ImageView> view) { m_mImageView = std::move(view); }
    void setImageURL(const std::string&) { }

    void layoutSubviews() override;
    std::string className() const override { return "AWTableViewCell"; }

private:
    std::shared_ptr<qk::ImageView> m_mImageView;
};
