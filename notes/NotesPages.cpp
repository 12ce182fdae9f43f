#include "notes/NotesPages.h"

#include "pages/PageRegistry.h"

void registerNotesPages()
{
}
