"""Reading and writing the 24-bit bottom-up BMP files the game embeds."""
import struct

import numpy as np

FILE_HEADER = 14
INFO_HEADER = 40


def row_stride(width):
    return (width * 3 + 3) & ~3


def encode_bmp(rgb):
    """rgb: uint8 array (h, w, 3) -> bytes of an uncompressed 24-bit BMP."""
    h, w, _ = rgb.shape
    stride = row_stride(w)
    pixels = np.zeros((h, stride), np.uint8)
    # BMP rows run bottom-up and store blue, green, red.
    pixels[:, : w * 3] = rgb[::-1, :, ::-1].reshape(h, w * 3)
    data = pixels.tobytes()
    offset = FILE_HEADER + INFO_HEADER
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    # 2835 pixels per metre is 72 dpi; nothing reads it, but zero confuses some viewers.
    info = struct.pack("<IiiHHIIiiII", INFO_HEADER, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


class BmpError(ValueError):
    pass


def decode_bmp(data):
    """bytes -> (rgb uint8 array (h, w, 3), info dict). Accepts only the form encode_bmp writes."""
    if len(data) < FILE_HEADER + INFO_HEADER:
        raise BmpError("file shorter than the BMP headers (%d bytes)" % len(data))
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    if magic != b"BM":
        raise BmpError("no BM signature")
    hsize, w, h, planes, bpp, comp, img_size = struct.unpack_from("<IiiHHII", data, FILE_HEADER)
    info = {"header_size": hsize, "width": w, "height": h, "planes": planes,
            "bits": bpp, "compression": comp, "file_size": size, "offset": offset}
    if hsize != INFO_HEADER:
        raise BmpError("info header of %d bytes, expected %d" % (hsize, INFO_HEADER))
    if bpp != 24 or comp != 0 or planes != 1:
        raise BmpError("got %d bits, compression %d, %d planes; expected 24, 0, 1" % (bpp, comp, planes))
    if w <= 0 or h <= 0:
        raise BmpError("got size %dx%d; expected positive width and bottom-up rows" % (w, h))
    stride = row_stride(w)
    if size != len(data) or offset + stride * h > len(data):
        raise BmpError("sizes do not add up: header says %d bytes, file has %d" % (size, len(data)))
    rows = np.frombuffer(data, np.uint8, stride * h, offset).reshape(h, stride)
    rgb = rows[::-1, : w * 3].reshape(h, w, 3)[:, :, ::-1].copy()
    return rgb, info
