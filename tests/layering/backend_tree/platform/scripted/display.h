#pragma once
// A back end's own header.
