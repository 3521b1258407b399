| Writes 0x5A to one byte of every region of the board's map, then marks RAM and spins.
        .text
        .long   0x00400000
        .long   start
        .org    0x400
start:  move.b  #0x5A,0x001000          | program ROM
        move.b  #0x5A,0x200000          | RAM
        move.b  #0x5A,0x3FFFFF          | RAM, last byte
        move.b  #0x5A,0x400000          | nothing there
        move.b  #0x5A,0x4FFFFF
        move.b  #0x5A,0x480002          | ignored register
        move.b  #0x5A,0x500000          | EEPROM window
        move.b  #0x5A,0x500FFF
        move.b  #0x5A,0x501000          | past the window
        move.b  #0x5A,0x640000          | status and buttons
        move.b  #0x5A,0x640003
        move.w  #0x5A5A,0x6C0000        | trackball counters
        move.l  #0x5A5A5A5A,0x700000
        move.b  #1,0x3F0000
spin:   bra.s   spin
