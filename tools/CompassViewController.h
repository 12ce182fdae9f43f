#pragma once

#include "pages/PageFrame.h"
#include "platform/device/LocationManager.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class View;
} // namespace qk

// The compass: a dial turned by the phone's heading, on which the gods of wealth, fortune and joy
// of the almanac's day can be shown where they stand.
class CompassViewController : public qk::ViewController, private qk::LocationManagerDelegate {
public:
    // Where a direction puts a god's icon on the dial (the dial's own points) and how far it is
    // turned clockwise from north; none for a name that is not a direction.
    struct Place {
        qk::Point center;
        double angle;
    };
    static std::optional<Place> placeForDirection(const std::string& name);

    // The almanac's directions of wealth, joy and fortune, in that order.
    void setGodArray(std::vector<std::string> directions) { m_godArray = std::move(directions); }
    const std::vector<std::string>& godArray() const { return m_godArray; }
    int flag() const { return m_flag; }

    void godButtonAction(int tag);
    void pressBack();
    void locationManagerDidUpdateHeading(const qk::Heading& heading);

    std::shared_ptr<qk::ImageView> arrowImageView;
    std::shared_ptr<qk::ImageView> caiImageView, fuImageView, xiImageView;
    std::shared_ptr<qk::View> godView;
    std::unique_ptr<qk::LocationManager> locationManager;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void didUpdateHeading(qk::LocationManager&, const qk::Heading& heading) override
    {
        locationManagerDidUpdateHeading(heading);
    }
    // The icon and direction of a god button's tag; null for another tag.
    qk::ImageView* iconFor(int tag, std::string& direction, int*& turned);
    std::shared_ptr<qk::ImageView> makeIcon(const char* picture, const char* name, qk::Size size);

    PageFrame m_frame;
    std::vector<std::string> m_godArray;
    int m_flag = 0;
    int m_caiFlag = 0, m_fuFlag = 0, m_xiFlag = 0;
};
