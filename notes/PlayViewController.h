#pragma once

#include "pages/PageFrame.h"
#include "platform/device/SoundPlayer.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/UsersText.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace qk {
class ActivityIndicatorView;
class Button;
class Label;
class Slider;
} // namespace qk

// Plays one voice memo of Documents/RecordFiles: its name, length and position, play and stop,
// and the volume.
class PlayViewController : public qk::ViewController {
public:
    ~PlayViewController() override;

    const qk::UsersText& currentRecordFile() const { return m_currentRecordFile; }
    void setCurrentRecordFile(qk::UsersText name) { m_currentRecordFile = std::move(name); }
    // The memo editor that presented the player (not owned).
    void setQkdiaryEditViewRuredur(std::weak_ptr<qk::ViewController> editor) { m_editor = std::move(editor); }

    const std::shared_ptr<qk::SoundPlayer>& audioPlayer() const { return m_audioPlayer; }

    // Actions.
    void startButtonPressed();
    void overButtonPressed();
    void VomChange(qk::Slider& sender);
    void back();

    // Opens the recording; the error that kept it from opening, if any.
    std::optional<std::string> createAVAudioPlayer();
    void updateAudioDisplay();
    // Back to ready: "准备播放", the indicator stopped, play shown.
    void img();

    std::shared_ptr<qk::Label> recordNameLabel;
    std::shared_ptr<qk::Label> durationLabel;
    std::shared_ptr<qk::Label> currentTimeLabel;
    std::shared_ptr<qk::Label> bofangLabel;
    std::shared_ptr<qk::Button> startButton;
    std::shared_ptr<qk::Button> stopButton;
    std::shared_ptr<qk::Slider> volumeSlider;
    std::shared_ptr<qk::ActivityIndicatorView> activityIndicatorView;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(qk::Animated animated) override;

private:
    void hideEditorKeyboard();

    PageFrame m_frame;
    qk::UsersText m_currentRecordFile;
    std::weak_ptr<qk::ViewController> m_editor;
    std::shared_ptr<qk::SoundPlayer> m_audioPlayer;
    std::shared_ptr<qk::Timer> m_currentTimeUpdateTimer;
    std::shared_ptr<qk::Timer> m_readyAgain;
};
