// The text POST screen: the console in text mode, cleared, with the POST message area shown.
#pragma once

void SetUpTextPostScreen();
