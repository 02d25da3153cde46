// The name a document's group gets in the scene.
#pragma once

#include <string>

/// The name without a trailing version suffix: when the text after the last blank is at least two
/// characters long and holds a digit after its first character, the blank and that text are cut
/// ("Bracket v12" gives "Bracket"); otherwise the name is returned whole.
std::string clean_document_name(const std::string& name);
