#pragma once

// Registers the memo book's calls with the program at start-up (the reminder notifications and
// today's reminder lists, which the application delegate and every memo write call) and its
// pages (the memo list and the memo search).
void registerMemoBook();
