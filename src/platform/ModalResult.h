// How a form ended: by its OK or Cancel button, or closed any other way (the close box, Exit).
#pragma once

enum class ModalResult { Closed, Ok, Cancel };
