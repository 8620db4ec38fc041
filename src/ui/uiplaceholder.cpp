// The ui library collects what the windows of every program share; its
// parts arrive with the first windows that need them.
namespace talirex_ui {
int libraryVersion()
{
    return 1;
}
} // namespace talirex_ui
