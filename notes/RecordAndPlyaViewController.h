#pragma once

#include "pages/PageFrame.h"
#include "platform/device/AudioRecorder.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// The voice recorder over the memo editor: start, the elapsed time, finish. The new recording
// goes to Documents/RecordFiles and its file name to the editor under "recordName" of the
// standard user defaults; when nothing was recorded, its prepared file is removed and no name
// is handed over.
class RecordAndPlyaViewController : public qk::ViewController, private qk::TextFieldDelegate {
public:
    ~RecordAndPlyaViewController() override;

    // The memo editor that presented the recorder (not owned).
    void setQkdiaryeditviewcontroller(std::weak_ptr<qk::ViewController> editor) { m_editor = std::move(editor); }

    const std::shared_ptr<qk::AudioRecorder>& audioRecorder() const { return m_audioRecorder; }
    const std::string& transferString() const { return m_transferString; }
    const std::string& recordFilesPath() const { return m_recordFilesPath; }
    bool startOrOver() const { return m_startOrOver; }

    // Actions.
    void RecordStartPause();
    void RecordOvewButtonPressed();
    void back();
    void jianpan();

    // Prepares a recorder for a new file (the typed name, else the date and time).
    void createAVAudioRecorder();
    // Shows "Can't record" when the phone has no microphone; false then.
    bool alertIfNoAudioInput();
    void updateRecordAudioDisplay();

    std::shared_ptr<qk::TextField> filenameField;
    std::shared_ptr<qk::Label> currentTimeLabel;
    std::shared_ptr<qk::Button> recordPauseButton;
    std::shared_ptr<qk::Button> overButton;
    std::shared_ptr<qk::Label> luyinLabel;
    std::shared_ptr<qk::ImageView> imagetouming;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(qk::Animated animated) override;

private:
    bool textFieldShouldReturn(qk::TextField& field) override;
    void textFieldDidEndEditing(qk::TextField& field) override;

    void startRecording();
    void stopRecording();
    // The recorder reported the end of a recording.
    void audioRecorderDidFinishRecording(qk::Successfully successfully);
    void audioRecorderEncodeErrorDidOccur(const std::string& error);
    void releaseRecorder();
    // Lets go of a prepared recording that never took sound, and removes its file.
    void discardUnrecorded();
    // Writes the name of what was recorded under "recordName"; removes the key, and the
    // prepared file, when nothing was.
    void handOver();
    void close(bool revealFromLeft);

    PageFrame m_frame;
    std::weak_ptr<qk::ViewController> m_editor;
    std::shared_ptr<qk::AudioRecorder> m_audioRecorder;
    std::string m_transferString;
    std::string m_recordFilesPath;
    bool m_startOrOver = true;
    // The prepared file took sound: recording started at least once.
    bool m_recorded = false;
    std::shared_ptr<qk::Timer> m_currentTimeUpdateTimer;
};
