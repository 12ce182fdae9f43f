#pragma once

// The UI layer's types, for headers that only point or refer to them.
namespace qk {

class ActionSheet;
class ActionSheetDelegate;
class ActivityIndicatorView;
class AlertView;
class AlertViewDelegate;
class Animator;
class Application;
class SearchBar;
class PageControl;
class Slider;
class BlurView;
class SheetBar;
class PeoplePickerController;
class PhotoPickerController;
class CameraController;
class MessageComposeController;
class XmlDocument;
class XmlNode;
class ApplicationDelegate;
class BarButtonItem;
class Button;
class Control;
class CoverView;
class DatePicker;
class GestureRecognizer;
class HtmlDocument;
class ImageView;
class Keyboard;
class Label;
class LocalNotifications;
class LongPressGestureRecognizer;
class NavigationController;
class PanGestureRecognizer;
class PickerView;
class PickerViewDataSource;
class PickerViewDelegate;
class Responder;
class ScrollView;
class ScrollViewDelegate;
class SegmentedControl;
class SwipeGestureRecognizer;
class Switch;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class TapGestureRecognizer;
class TextDocument;
template <class Base> class TextEditor;
class TextField;
class TextFieldDelegate;
class TextView;
class TextViewDelegate;
class Toolbar;
class View;
class ViewController;
class WebView;
class WebViewDelegate;
class Window;
struct AnimationOptions;
struct EdgeInsets;
struct IndexPath;
struct LocalNotification;
struct TextRange;
struct Touch;

} // namespace qk
