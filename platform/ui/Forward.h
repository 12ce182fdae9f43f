#pragma once

namespace qk {

class Responder;
class View;
class Window;
class Control;
class Label;
class Button;
class ImageView;
class GestureRecognizer;
class TapGestureRecognizer;
class SwipeGestureRecognizer;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class ViewController;
class NavigationController;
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
struct Touch;

} // namespace qk
