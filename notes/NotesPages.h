#pragma once

// Registers the notes pages (records, cards, notes list, categories, voice memos) with the
// program's page registry (pages/PageRegistry.h).
void registerNotesPages();
